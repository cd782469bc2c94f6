#pragma once
// The environment's modules, started in a fixed order when the environment is created
// and stopped in the reverse order when it is freed.

#include <span>

class TKideContext;

// A module starts with the environment's context, to which it hands its room.
struct TKideModule {
  const char *Name;
  void (*Start)(TKideContext &context); // nil: the module has nothing to do at start
  void (*Stop)(TKideContext &context);  // nil: the module has nothing to do at stop
};

// Every module, in start order.
std::span<const TKideModule> KideModules();

// Starts every module in order. When a start fails, the modules started so far stay
// started (StopKideModules stops them) and the failure passes on.
void StartKideModules(TKideContext &context);
// Stops the started modules, last started first. Every stop runs even when one fails;
// the first failure passes on afterwards.
void StopKideModules(TKideContext &context);
// How many modules are started now.
int StartedKideModuleCount();
