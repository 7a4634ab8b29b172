#pragma once
// Starting further instances of the program: another file always opens in
// a process of its own.

#include <functional>
#include <string>
#include <vector>

// This program's executable, as it was when the program started.
const std::string& OwnExecutablePath();

// Starts the program at path with one argument (or none) in a session of its
// own, without waiting for it and without a shell; the new process's id, or
// -1 when it could not be started.
int LaunchProgramWith(const std::string& path, const std::string& argument);
int LaunchProgram(const std::string& path);

// Tests record launches instead of starting processes.
using LaunchFunction = std::function<int(const std::string& path, const std::vector<std::string>& arguments)>;
void SetLaunchFunction(LaunchFunction launch); // an empty function restores the real launch
