#pragma once

// Where the CAD writers' scratch files are told to the program, so that a
// signal that ends a run (SIGTERM, SIGINT, SIGHUP) removes them with the
// run's other temporary files.

namespace flaron::cad {

struct ScratchRegistry {
    // Registers a path; returns its slot, or -1 where none is free.
    int (*add)(const char* path) = nullptr;
    // Frees a slot (-1: none), once its file is gone.
    void (*release)(int slot) = nullptr;
};

// The registry every scratch file made from now on is told to.
void setScratchRegistry(ScratchRegistry registry);

}  // namespace flaron::cad
