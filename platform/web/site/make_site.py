"""make_site.py: lays out the web site from the program's velmora.js and velmora.wasm: every file named after its contents, the page and manifest that name them, and the service worker that keeps exactly this build.

    python3 make_site.py --source platform/web/site --program DIR --icons DIR --app-id ID --site DIR

DIR of --program holds velmora.js and velmora.wasm as emscripten wrote them,
--icons the drawn icons (hicolor/NxN/apps/ID.png). The
site folder is emptied first, so no file of an older build is left in it.

A file the page loads carries a hash of its contents in its name
(velmora.3f9c0a1b2d.wasm), so that no cache, the browser's or a proxy's,
can hand a page one build's script with another's program. Only the
addresses that must stay the same are plain: index.html, the manifest and
the service worker, which the worker fetches past the browser's cache. The
worker is given every file's SHA-256 and keeps a build only when each file
it fetched is the one it was given.
"""
import argparse
import base64
import gzip
import hashlib
import json
import os
import re
import shutil
import sys

ICON_SIZES = (32, 192, 512)


def digest(data):
    return hashlib.sha256(data).hexdigest()


class Site:
    def __init__(self, folder):
        self.folder = folder
        self.files = {}  # the name served -> its contents

    def add(self, name, data):
        self.files[name] = data
        path = os.path.join(self.folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(data)
        return name

    def add_hashed(self, name, data):
        """Adds velmora.wasm as velmora.<hash>.wasm and returns that name."""
        stem, dot, extension = name.rpartition(".")
        return self.add(f"{stem}.{digest(data)[:10]}.{extension}", data)


def read(path):
    with open(path, "rb") as source:
        return source.read()


def fill(template, values):
    """The template with every @NAME@ replaced; a name left unfilled is an error."""
    text = re.sub(r"@([A-Z_0-9]+)@", lambda m: values[m.group(1)], template)
    return text.encode()


def inline_style_hash(page):
    """The CSP source for the page's one <style> element."""
    styles = re.findall(r"<style>(.*?)</style>", page, flags=re.S)
    if len(styles) != 1:
        sys.exit("make_site.py: the page must have exactly one <style> element")
    return "'sha256-" + base64.b64encode(hashlib.sha256(styles[0].encode()).digest()).decode() + "'"


def lay_out(source, program, icons, app_id, folder):
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    os.makedirs(folder)
    site = Site(folder)
    names = {
        "VELMORA_JS": site.add_hashed("velmora.js", read(os.path.join(program, "velmora.js"))),
        "VELMORA_WASM": site.add_hashed("velmora.wasm", read(os.path.join(program, "velmora.wasm"))),
        "START_JS": site.add_hashed("start.js", read(os.path.join(source, "start.js"))),
    }
    for size in ICON_SIZES:
        icon = read(os.path.join(icons, "hicolor", f"{size}x{size}", "apps", f"{app_id}.png"))
        names[f"ICON_{size}"] = site.add_hashed(f"icons/velmora-{size}.png", icon)
    site.add("manifest.webmanifest", fill(read(os.path.join(source, "manifest.webmanifest.in")).decode(), names))

    template = read(os.path.join(source, "index.html.in")).decode()
    # The build: every file but the page and the worker, and the page's template.
    build = digest(json.dumps([[name, digest(data)] for name, data in sorted(site.files.items())] + [digest(template.encode())]).encode())[:16]
    names["BUILD"] = build
    names["STYLE_SOURCE"] = inline_style_hash(template)
    site.add("index.html", fill(template, names))

    kept = {name: digest(data) for name, data in sorted(site.files.items())}
    site.add("sw.js", fill(read(os.path.join(source, "sw.js.in")).decode(),
                           {"BUILD": build, "FILES": json.dumps(kept, indent=1)}))
    return site, build


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for option in ("--source", "--program", "--icons", "--app-id", "--site"):
        parser.add_argument(option, required=True)
    options = parser.parse_args()
    site, build = lay_out(options.source, options.program, options.icons, options.app_id, options.site)
    raw = sum(len(data) for data in site.files.values())
    zipped = sum(len(gzip.compress(data, 9)) for data in site.files.values())
    print(f"make_site.py: build {build} in {options.site}: {len(site.files)} files, {raw} bytes, {zipped} gzipped")


if __name__ == "__main__":
    main()
