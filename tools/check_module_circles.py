#!/usr/bin/env python3
"""Checks that the named groups of modules below, each inside one folder, do not use each other
in a circle. A module is a header and its source of the same name (a source without a header of
its own belongs to the module of the first header of its folder it includes); a module uses
another when one of its files includes the other's header. No two modules of a group may use
each other, directly or through other modules of their folder. The tree's other circles are
not checked here. Run by the test suite: python3 tools/check_module_circles.py <checkout>"""
import os
import re
import sys

# folder of src/, modules of one group in it
GROUPS = [
    # The render material dialog implements what its argument pages and its preview countdown
    # ask of it; they never reach back into the dialog.
    ("dialogs/render", ["render_material_dlg", "material_preview", "sharg_pages", "sharg_colour_page",
                        "sharg_numeric_pages", "sharg_point_pages", "sharg_shader_page", "sharg_string_page"]),
    # The menu commands call the menu's marks and the standards dialog, which tells its caller
    # of its changes; the menu numbers and the selection query lie below all three.
    ("dimcmds", ["dim_menu_commands", "dim_menu_update", "dim_standards_dlg", "dim_menu_ids", "dim_selection"]),
    # The string table finds its files through the folders; the folders read the loaded
    # language from its own module.
    ("base", ["istring", "app_folders", "current_language"]),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder_graph(src, folder):
    """The modules of the folder's own files (not its rooms) and the modules each uses."""
    path = os.path.join(src, folder)
    names = sorted(n for n in os.listdir(path) if n.endswith((".h", ".cpp")))
    includes = {}
    for name in names:
        with open(os.path.join(path, name), encoding="utf-8", errors="replace") as f:
            found = []
            for line in f:
                m = INCLUDE.match(line)
                if m:
                    inc = m.group(1) if "/" in m.group(1) else f"{folder}/{m.group(1)}"
                    if os.path.dirname(inc) == folder and os.path.basename(inc) in names:
                        found.append(os.path.basename(inc))
            includes[name] = found

    def module(name):
        stem = os.path.splitext(name)[0]
        if name.endswith(".cpp") and stem + ".h" not in includes:
            for inc in includes[name]:
                if inc.endswith(".h"):
                    return os.path.splitext(inc)[0]
        return stem

    graph = {}
    for name, found in includes.items():
        uses = graph.setdefault(module(name), set())
        for inc in found:
            if module(inc) != module(name):
                uses.add(module(inc))
    return graph


def path_between(graph, start, goal):
    """A shortest chain of uses from start to goal, or None."""
    before = {start: None}
    queue = [start]
    for node in queue:
        if node == goal:
            chain = []
            while node is not None:
                chain.append(node)
                node = before[node]
            return chain[::-1]
        for nxt in sorted(graph.get(node, ())):
            if nxt not in before:
                before[nxt] = node
                queue.append(nxt)
    return None


def main():
    src = os.path.join(sys.argv[1] if len(sys.argv) > 1 else ".", "src")
    faults = []
    for folder, group in GROUPS:
        graph = folder_graph(src, folder)
        for name in group:
            if name not in graph:
                faults.append(f"{folder}: the group names the module {name}, which is not there (follow the rename)")
        present = [name for name in group if name in graph]
        joined = set()
        for a in present:
            if a in joined:
                continue
            circle = [b for b in present if b != a and path_between(graph, a, b) and path_between(graph, b, a)]
            if circle:
                joined.update([a] + circle)
                example = path_between(graph, a, circle[0]) + path_between(graph, circle[0], a)[1:]
                faults.append(f"{folder}: {', '.join([a] + circle)} use each other in a circle "
                              f"({' > '.join(example)})")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} fault(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
