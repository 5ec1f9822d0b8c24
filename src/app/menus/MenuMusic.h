#pragma once
// The menu music's side of starting a game: the soundtrack fades the menu music out once a game starts.
namespace MenuMusic {

// Tells the soundtrack that a game is starting.
void GameStarting();

}  // namespace MenuMusic
