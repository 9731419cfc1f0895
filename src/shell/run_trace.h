// The record of the service steps of start-up and shut-down, one entry per step in the order
// they ran (support and tests).
#pragma once

#include <string>
#include <vector>

void RunTrace_Add(const char* step);
const std::vector<std::string>& RunTrace();
void RunTrace_Clear();
