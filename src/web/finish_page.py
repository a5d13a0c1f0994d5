#!/usr/bin/env python3
"""Finishes the page: puts in a Content-Security-Policy that allows the page's own inline
script and style (by their hashes) and its WebAssembly, and nothing else: no request can
leave the page.

Usage: finish_page.py BUILT.html PAGE.html
"""
import base64
import hashlib
import re
import sys


def digest(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode() + "'"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as f:
        html = f.read()
    scripts = re.findall(r"<script>(.*?)</script>", html, re.S)
    styles = re.findall(r"<style>(.*?)</style>", html, re.S)
    if not scripts or not styles or re.search(r"<script[^>]*\ssrc=", html):
        sys.exit(f"{sys.argv[1]}: not one page with its script and style inline")
    policy = (
        "default-src 'none'; "
        f"script-src {' '.join(digest(s) for s in scripts)} 'wasm-unsafe-eval'; "
        f"style-src {' '.join(digest(s) for s in styles)}; "
        "img-src data:; base-uri 'none'; form-action 'none'"
    )
    meta = f'<meta http-equiv="Content-Security-Policy" content="{policy}">'
    html = html.replace('<meta charset="utf-8">', '<meta charset="utf-8">\n' + meta, 1)
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write(html)


main()
