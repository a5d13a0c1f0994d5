// Undo and redo of the edits made since the team was loaded.
//
// Each step keeps the facts of the team that an edit changed, with their values before and
// after. It finds them by comparing the team with the state it recorded last, so the
// editing operations need not say what they change, and an edit that changed nothing is no
// step.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "model/team.h"

namespace ironmarch::editing {

// The parts of the team that a step changed: the soldiers whose facts or names it changed,
// and the cash flag. The copy source and mode belong to no part.
struct TeamParts {
    std::bitset<model::kSoldierCount> soldiers;
    bool cash = false;
    bool any() const { return soldiers.any() || cash; }
};

class History {
  public:
    // Starts afresh from a team just loaded: nothing to undo or redo.
    void reset(const model::Team& team);

    // After an edit: one step of whatever changed since the state recorded last. The steps
    // undone before are dropped. Returns whether the team had changed.
    bool record(const model::Team& team);
    // Typing into a name box: every change until end_typing() joins the same step, so a
    // visit of the box is undone as one.
    bool record_typing(const model::Team& team);
    void end_typing() { typing_ = false; }
    // An edit that finishes the one recorded last (the second half of a double click): its
    // changes join the last step done, as if both were one edit.
    bool record_joined(const model::Team& team);
    // A change that is no edit (saving fills the names up with blanks): taken in without a
    // step, so the next step holds only its own edit.
    void absorb(const model::Team& team);

    bool can_undo() const { return done_ > 0; }
    bool can_redo() const { return done_ < steps_.size(); }
    // Puts the team back as it was before the last step done, or forward to after the
    // next step undone. Returns false, leaving the team alone, when there is none.
    bool undo(model::Team& team);
    bool redo(model::Team& team);

    std::size_t steps() const { return steps_.size(); }
    // What the last record, record_typing, undo or redo changed in the team; nothing after
    // reset or absorb.
    const TeamParts& last_changed() const { return last_changed_; }

  private:
    // One fact of the team by its number, every fact an edit can change but the names.
    struct Change {
        std::uint16_t fact;
        std::int32_t before;
        std::int32_t after;
    };
    struct NameChange {
        int soldier;
        std::u32string before;
        std::u32string after;
    };
    struct Step {
        std::vector<Change> facts;
        std::vector<NameChange> names;
        bool empty() const { return facts.empty() && names.empty(); }
    };

    // What changed from the state recorded last to team.
    Step difference(const model::Team& team) const;
    // Adds a later step to an earlier one: the earlier values before, the later ones after;
    // facts that came back to where they were drop out.
    static void join(Step& into, const Step& later);
    static TeamParts parts_of(const Step& step);
    // Joins what changed since the state recorded last into the last step, which is done;
    // a step that comes back to nothing is dropped.
    bool join_last(const model::Team& team);

    std::vector<Step> steps_;
    std::size_t done_ = 0;   // steps_[0, done_) are done, the rest undone
    model::Team current_{};  // the team as the steps done leave it
    bool typing_ = false;    // the last step done is a visit of a name box still going on
    TeamParts last_changed_;
};

}  // namespace ironmarch::editing
