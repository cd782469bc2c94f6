#pragma once
// Where each broadcast between the rooms goes: the one place that connects the environment
// context's signals to the rooms that answer them.

class TKideContext;

// Connects the rooms present now; runs again for each designer instance, replacing the
// connections of the one before.
void KideWireRooms(TKideContext *context);
