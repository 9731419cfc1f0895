// The demo player: the movie frame timer made at start-up and deleted at shut-down lives with
// the screen recorder (shell/movie_recorder.h).
#pragma once

#include "shell/movie_recorder.h"
