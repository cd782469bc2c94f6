#pragma once
// The environment's lifetime, from the host's KivoCreate to its KivoFree: the Qt
// application object, the modules, and the project manager.

class IKideDialogs;
class QObject;

// Creates the environment; does nothing when it exists. A failure part way leaves what
// was done, and KideEnvironmentFree undoes it. The environment talks to the user through
// dialogs (tests give a door that answers for the user), or through its own door.
void KideEnvironmentCreate(IKideDialogs *dialogs = nullptr);
// Frees everything the environment made, including a designer the host did not free
// and the application object when the environment made it.
void KideEnvironmentFree();
bool KideEnvironmentExists();
// Makes sure an environment still there when the process ends is freed before the
// statics it uses: called after every step that may have made new ones.
void KideGuardExit();

// Whether a Qt application can be made here: a platform that needs no display server,
// or a display server that the environment names. Checked before making one, because
// Qt ends the process when it cannot connect.
bool KideDisplayAvailable();

// Objects the application object owns (the main window, the tool forms): freed when the
// environment is freed, first registered first. An object freed earlier drops out.
void KideAddApplicationOwned(QObject *object);
