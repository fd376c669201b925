#pragma once

namespace ll::game {

class UIManager;

// Whether one of the race interface's windows is up over the race: the end window, the pause
// menu, its warning pop-up or its settings window. A window closing counts until it is switched
// off, its "Out" animation included.
bool RaceWindowIsUp(const UIManager& ui);

// Whether the player is looking at something over the race rather than at the race itself: a
// race window (RaceWindowIsUp) or a full-screen ad. What floats over the course, such as the
// rivals' labels, stays out of the way meanwhile.
bool SomethingCoversTheRace();

}  // namespace ll::game
