/*
 * Keeps undo steps as differences between the team and current_, the state recorded last. The
 * team's editable values are numbered as facts, so one loop can compare them and one function can
 * put them back; names are handled apart because they are strings. record, record_typing and
 * record_joined add or extend a step, while undo and redo apply a step to current_ and copy the
 * result out. An edit has to be recorded before the next undo or redo, or that copy overwrites it.
 */
#include "editing/history.h"

#include <algorithm>

namespace ironmarch::editing {
namespace {

using model::Team;

constexpr int kItems = static_cast<int>(model::kSoldierCount * model::kSlotsPerSoldier);
constexpr int kPoints = static_cast<int>(model::kSoldierCount * model::kAttributesPerSoldier);
constexpr int kSoldiers = static_cast<int>(model::kSoldierCount);

// The facts by number: item values, points, lost marks, camouflage flags, then the cash
// flag, the copy source and the copy mode.
constexpr int kFirstPoint = kItems;
constexpr int kFirstLost = kFirstPoint + kPoints;
constexpr int kFirstCamouflage = kFirstLost + kItems;
constexpr int kCash = kFirstCamouflage + kSoldiers;
constexpr int kSource = kCash + 1;
constexpr int kMode = kSource + 1;
constexpr int kFacts = kMode + 1;

// The ranges are tested in ascending order, so each test needs only its upper bound. A new
// editable value needs a number here, in set_fact and in the constants above; without one its
// change makes no step.
int fact(const Team& team, int n) {
    if (n < kFirstPoint) return team.item_values[n];
    if (n < kFirstLost) return team.point_values[n - kFirstPoint];
    if (n < kFirstCamouflage) return team.lost[n - kFirstLost];
    if (n < kCash) return team.camouflaged[n - kFirstCamouflage];
    if (n == kCash) return team.cash_bonus;
    if (n == kSource) return team.copy_source;
    return static_cast<int>(team.copy_mode);
}

// The mirror of fact: both must split the numbers alike, or an undo would write a value into the
// wrong place.
void set_fact(Team& team, int n, int value) {
    if (n < kFirstPoint)
        team.item_values[n] = value;
    else if (n < kFirstLost)
        team.point_values[n - kFirstPoint] = value;
    else if (n < kFirstCamouflage)
        team.lost[n - kFirstLost] = value != 0;
    else if (n < kCash)
        team.camouflaged[n - kFirstCamouflage] = value != 0;
    else if (n == kCash)
        team.cash_bonus = value != 0;
    else if (n == kSource)
        team.copy_source = value;
    else
        team.copy_mode = static_cast<model::CopyMode>(value);
}

// The soldier whose fact n is; -1 for the cash flag and the copy source and mode.
int soldier_of(int n) {
    if (n < kFirstPoint) return n / static_cast<int>(model::kSlotsPerSoldier);
    if (n < kFirstLost) return (n - kFirstPoint) / static_cast<int>(model::kAttributesPerSoldier);
    if (n < kFirstCamouflage) return (n - kFirstLost) / static_cast<int>(model::kSlotsPerSoldier);
    if (n < kCash) return n - kFirstCamouflage;
    return -1;
}

}  // namespace

void History::reset(const Team& team) {
    steps_.clear();
    done_ = 0;
    current_ = team;
    typing_ = false;
    last_changed_ = {};
}

// A change of copy source or mode alone gives empty parts, though it is still a step.
TeamParts History::parts_of(const Step& step) {
    TeamParts parts;
    for (const Change& c : step.facts) {
        const int soldier = soldier_of(c.fact);
        if (soldier >= 0) parts.soldiers.set(static_cast<std::size_t>(soldier));
        if (c.fact == kCash) parts.cash = true;
    }
    for (const NameChange& c : step.names) parts.soldiers.set(static_cast<std::size_t>(c.soldier));
    return parts;
}

History::Step History::difference(const Team& team) const {
    Step step;
    for (int n = 0; n < kFacts; ++n) {
        const int before = fact(current_, n);
        const int after = fact(team, n);
        // The number is stored in 16 bits, so kFacts must not exceed 65536.
        if (before != after) step.facts.push_back({static_cast<std::uint16_t>(n), before, after});
    }
    for (int i = 0; i < kSoldiers; ++i)
        if (current_.names[i] != team.names[i])
            step.names.push_back({i, current_.names[i], team.names[i]});
    return step;
}

// A fact in both steps keeps its first before and takes the later after: 3 to 5 joined with 5 to 3
// becomes 3 to 3, which the erasing at the end removes.
void History::join(Step& into, const Step& later) {
    for (const Change& c : later.facts) {
        auto at = std::find_if(into.facts.begin(), into.facts.end(),
                               [&](const Change& e) { return e.fact == c.fact; });
        if (at == into.facts.end())
            into.facts.push_back(c);
        else
            at->after = c.after;
    }
    for (const NameChange& c : later.names) {
        auto at = std::find_if(into.names.begin(), into.names.end(),
                               [&](const NameChange& e) { return e.soldier == c.soldier; });
        if (at == into.names.end())
            into.names.push_back(c);
        else
            at->after = c.after;
    }
    std::erase_if(into.facts, [](const Change& c) { return c.before == c.after; });
    std::erase_if(into.names, [](const NameChange& c) { return c.before == c.after; });
}

bool History::record(const Team& team) {
    typing_ = false;
    Step step = difference(team);
    last_changed_ = parts_of(step);
    if (step.empty()) return false;
    // Drops the undone steps, and only after the test for an empty step, so an edit that changed
    // nothing leaves redo possible.
    steps_.resize(done_);
    steps_.push_back(std::move(step));
    ++done_;
    current_ = team;
    return true;
}

bool History::record_typing(const Team& team) {
    // While typing goes on, the step of the visit is the last one, and done.
    if (!typing_) {
        const bool changed = record(team);
        // Set only if a step was really made; join_last would otherwise extend an older, unrelated
        // step.
        typing_ = changed;
        return changed;
    }
    return join_last(team);
}

bool History::record_joined(const Team& team) {
    typing_ = false;
    // With no step done, or the last one undone, there is nothing to finish.
    if (done_ == 0 || done_ != steps_.size()) return record(team);
    return join_last(team);
}

// Needs at least one step and none undone, because it changes steps_.back() without checking.
bool History::join_last(const Team& team) {
    const Step step = difference(team);
    last_changed_ = parts_of(step);
    if (step.empty()) return false;
    join(steps_.back(), step);
    current_ = team;
    // Typed and then taken back: the visit changed nothing after all.
    if (steps_.back().empty()) {
        // The step and its count go together, so done_ still equals the number of steps; with
        // typing_ cleared, the next key typed starts a new step.
        steps_.pop_back();
        --done_;
        typing_ = false;
    }
    return true;
}

void History::absorb(const Team& team) {
    typing_ = false;
    current_ = team;
    last_changed_ = {};
}

bool History::undo(Team& team) {
    if (!can_undo()) return false;
    typing_ = false;
    // done_ is lowered first: with 3 steps done, steps_[2] is undone and 2 remain.
    const Step& step = steps_[--done_];
    last_changed_ = parts_of(step);
    for (const Change& c : step.facts) set_fact(current_, c.fact, c.before);
    for (const NameChange& c : step.names) current_.names[c.soldier] = c.before;
    team = current_;
    return true;
}

bool History::redo(Team& team) {
    if (!can_redo()) return false;
    typing_ = false;
    // The reverse of undo: with 2 steps done, steps_[2] is applied and done_ becomes 3.
    const Step& step = steps_[done_++];
    last_changed_ = parts_of(step);
    for (const Change& c : step.facts) set_fact(current_, c.fact, c.after);
    for (const NameChange& c : step.names) current_.names[c.soldier] = c.after;
    team = current_;
    return true;
}

}  // namespace ironmarch::editing
