#!/usr/bin/env bash
# CI's look at the window build: draws the game's first scene and a race under way through SDL's
# offscreen driver (Mesa's software renderer, no display needed) and fails with one line when a
# picture is blank (almost every pixel one colour) or both pictures are the same. The rival labels,
# the training hint, the waiting screen's hand and start button, and the steering prompt are each
# drawn twice, once switched off with --hide: the pictures must differ by a fair share of their
# pixels, or the part is missing from the screen.
#   scripts/screenshot-check.sh [BUILD_DIR]     default build/dev; built there when missing
# Each run starts from empty saved progress in a temporary directory; the pictures are kept in
# $LEDGELINE_SCREENSHOT_DIR when that is set.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${1:-build/dev}"
LEDGELINE_WITH_DISPLAY_TOOLS=1 ./scripts/install-deps.sh
if [[ ! -x "$build_dir/ledgeline" ]]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build_dir" --target ledgeline -j "$(nproc)"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
out="${LEDGELINE_SCREENSHOT_DIR:-$work}"
mkdir -p "$out"

# Runs the game for a screenshot; its log goes to a file that is shown only when it fails.
shoot() {
  local name="$1"
  shift
  if ! SDL_VIDEODRIVER=offscreen "$build_dir/ledgeline" --data-dir "$work/data-$name" "$@" \
      >"$work/$name.log" 2>&1; then
    cat "$work/$name.log" >&2
    echo "screenshot-check: the $name run failed (ledgeline $*)" >&2
    exit 1
  fi
}

shoot menu --screenshot "$out/menu.png" --frames 30
shoot race --level 2 --autopilot --screenshot "$out/race.png" --frames 300
# The start of a race with eight racers, every rival labelled; the same frame each run.
shoot labels --level 6 --screenshot "$out/labels.png" --frames 40
shoot labels-hidden --level 6 --hide "Rival Labels" --screenshot "$out/labels-hidden.png" --frames 40
# The training course's first hint, fully slid in.
shoot hint --level 1 --autopilot --screenshot "$out/hint.png" --frames 160
shoot hint-hidden --level 1 --autopilot --hide TutorialPanel --screenshot "$out/hint-hidden.png" --frames 160
# The waiting screen of level 1, the hand partway through its drag.
shoot waiting --level 2 --screenshot "$out/waiting.png" --frames 50
shoot waiting-no-hand --level 2 --hide HandHint --screenshot "$out/waiting-no-hand.png" --frames 50
shoot waiting-no-button --level 2 --hide StartButton --screenshot "$out/waiting-no-button.png" --frames 50
# Level 1 under way with nobody at the stick: the steering prompt is in.
shoot prompt --level 2 --press StartButton --screenshot "$out/prompt.png" --frames 100
shoot prompt-hidden --level 2 --press StartButton --hide SteeringPrompt --screenshot "$out/prompt-hidden.png" --frames 100

# Debian's python3 reads the PNGs (stb's writer: 8-bit RGB or RGBA, any row filter).
/usr/bin/python3 - "$out/menu.png" "$out/race.png" "$out/labels.png" "$out/labels-hidden.png" \
  "$out/hint.png" "$out/hint-hidden.png" "$out/waiting.png" "$out/waiting-no-hand.png" "$out/waiting-no-button.png" \
  "$out/prompt.png" "$out/prompt-hidden.png" <<'PYTHON'
import struct, sys, zlib
sys.path.insert(0, "scripts")
from pictures import blank_reason, pixels

# The least share of its pixels a part of the interface must change: seven name tags, one card,
# a hand with its track, a button, one card.
LABELS_SHARE = 0.005
HINT_SHARE = 0.02
HAND_SHARE = 0.01
BUTTON_SHARE = 0.03
PROMPT_SHARE = 0.02

pictures = []
for path in sys.argv[1:]:
    try:
        colours = pixels(path)
    except (OSError, ValueError, TypeError, zlib.error, struct.error) as error:
        sys.exit(f"screenshot-check: {path} cannot be read: {error}")
    if reason := blank_reason(colours):
        sys.exit(f"screenshot-check: {path} is blank ({reason})")
    pictures.append(colours)
if pictures[0] == pictures[1]:
    sys.exit(f"screenshot-check: {sys.argv[1]} and {sys.argv[2]} show the same picture")

def changed_share(a, b):
    return sum(1 for x, y in zip(a, b) if x != y) / len(a)

PARTS = ((2, 3, LABELS_SHARE, "rival labels"), (4, 5, HINT_SHARE, "training hint"),
         (6, 7, HAND_SHARE, "waiting screen's hand"), (6, 8, BUTTON_SHARE, "start button"),
         (9, 10, PROMPT_SHARE, "steering prompt"))
for shown, hidden, least, part in PARTS:
    share = changed_share(pictures[shown], pictures[hidden])
    if share < least:
        sys.exit(f"screenshot-check: the {part} change {share:.2%} of {sys.argv[shown + 1]}, "
                 f"less than {least:.1%}: they are not on screen")
    print(f"screenshot-check: the {part} cover {share:.1%} of the picture")
print("screenshot-check: menu and race pictures drawn")
PYTHON
