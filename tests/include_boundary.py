"""The logic, the forms and the headless library include only the standard library and
each other: no operating system's header, no binding, no front end, no other library.

Usage: include_boundary.py SOURCE_FOLDER

Prints each include that crosses the boundary, with its file and line; fails when there is one.
"""

import pathlib
import re
import sys

# What stands inside the boundary: the folders and the single files of the logic, the
# forms runtime and the boundary's own headers (platform/ itself, not its bindings'
# folders), and the headless library.
INSIDE_FOLDERS = ["model", "installer", "uninstaller", "app/unattended", "platform/headless"]
INSIDE_FILES = ["app/application", "app/start_form", "app/main_form", "app/control_provisioning"]
INSIDE_FLAT_FOLDERS = ["platform"]
SOURCE_SUFFIXES = {".h", ".cpp", ".inc"}

# The C++20 standard library's headers, the C library's among them in their C++ names.
STANDARD_HEADERS = set("""
algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex concepts
condition_variable coroutine deque exception execution expected filesystem format forward_list
fstream functional future initializer_list iomanip ios iosfwd iostream istream iterator latch
limits list locale map memory memory_resource mutex new numbers numeric optional ostream queue
random ranges ratio regex scoped_allocator semaphore set shared_mutex source_location span
sstream stack stdexcept stop_token streambuf string string_view strstream syncstream
system_error thread tuple type_traits typeindex typeinfo unordered_map unordered_set utility
valarray variant vector version
cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal cstdarg
cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype
""".split())

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def inside_sources(root):
    for folder in INSIDE_FOLDERS:
        yield from (p for p in (root / folder).rglob("*") if p.suffix in SOURCE_SUFFIXES)
    for stem in INSIDE_FILES:
        yield from (p for p in (root / stem).parent.glob(pathlib.Path(stem).name + ".*")
                    if p.suffix in SOURCE_SUFFIXES)
    for folder in INSIDE_FLAT_FOLDERS:
        yield from (p for p in (root / folder).iterdir() if p.is_file() and p.suffix in SOURCE_SUFFIXES)


def crossings(root):
    inside = {p.relative_to(root).as_posix() for p in inside_sources(root)}
    for name in sorted(inside):
        for number, line in enumerate((root / name).read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            bracket, header = match.groups()
            if (header in STANDARD_HEADERS) if bracket == "<" else (header in inside):
                continue
            yield f"{name}:{number}: {line.strip()}"


def main(root):
    found = list(crossings(pathlib.Path(root)))
    for crossing in found:
        print(crossing, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
