// Threads for the map picture's decode and level making. A thread the system cannot give ends
// nothing: the caller is told and does the work another way. Tests can make every start fail.
#pragma once

#include <functional>
#include <thread>
#include <vector>

// Starts work on a thread kept in threads; false when no thread could start.
bool mapStartJoinable(std::vector<std::thread>& threads, std::function<void()> work);
// Starts work on a detached thread; false when no thread could start.
bool mapStartDetached(std::function<void()> work);
// While set, every start above fails, as when the system has no more threads to give.
void mapSetThreadStartFault(bool fail);
