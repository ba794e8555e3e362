#pragma once

#include <memory>

class Quorvel;

// The start-up steps, in the order they run: Main runs EarlyStartup (which makes the
// application object through NewAppInstance), queues LateStartup for the moment the event
// loop is ready, and runs the loop.
int Main(int& argc, char** argv);
std::unique_ptr<Quorvel> EarlyStartup(int& argc, char** argv);
std::unique_ptr<Quorvel> NewAppInstance(int& argc, char** argv);
void LateStartup();
void MakeDefaultView();
