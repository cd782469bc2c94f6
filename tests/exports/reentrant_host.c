/* A host that calls the library from inside its save procedure, to show that each call is
 * sound there (kivo/kivo.h says what each does):
 *
 *   kivo_reentrant_host MODE LIBRARY PROJECT
 *
 *   exit            the procedure ends the process with exit(0)
 *   kivofree        the procedure calls KivoFree: the window closes, DesignerShow returns,
 *                   and the environment is gone and can be made again
 *   designerfree    the procedure calls DesignerFree: the same for the designer
 *   designercreate  the procedure calls DesignerCreate, which does nothing there
 *   designershow    the procedure calls DesignerShow, which does nothing there
 *   designerload    the procedure calls DesignerLoad, which does nothing there
 *
 * The window is driven by a key script of the designer (KIVO_KEY_SCRIPT), written here
 * into a folder of its own with settings that bind Ctrl+R to New Report Page: Ctrl+R
 * makes an edit, Ctrl+S saves, and for the calls that do nothing Alt+X closes the window
 * afterwards. The exit status is 0 when every check held and the process ended by
 * itself, 1 when a check failed, 2 on a usage error; a crash gives a signal. */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

typedef void (*TSaveProc)(const void *, int32_t, void *);

static void (*Create)(void *);
static void (*Free)(void);
static void (*DesignerCreate)(void *, TSaveProc, TSaveProc);
static void (*DesignerLoad)(const void *, int32_t);
static void (*DesignerShow)(void);
static uint8_t (*DesignerSave)(void **, int32_t *);
static void (*DesignerFree)(void);

static const char *Mode;
static char Project[4 << 20];
static size_t ProjectSize;
static int Saves;
static char Folder[] = "/tmp/kivo-reentrant-XXXXXX";
static char ConfigDir[128], ConfigFile[192], KeysFile[128];

static void *Symbol(void *library, const char *name) {
  void *p = dlsym(library, name);
  if (!p) {
    fprintf(stderr, "kivo_reentrant_host: %s is missing\n", name);
    exit(2);
  }
  return p;
}

static int Check(int ok, const char *what) {
  if (!ok)
    fprintf(stderr, "kivo_reentrant_host %s: %s\n", Mode, what);
  return ok;
}

static void RemoveFolder(void) {
  char settings[320];
  snprintf(settings, sizeof settings, "%s/kivo.ini", ConfigDir);
  remove(settings);
  remove(KeysFile);
  rmdir(ConfigDir);
  snprintf(settings, sizeof settings, "%s/config", Folder);
  rmdir(settings);
  rmdir(Folder);
}

static int WriteFile(const char *path, const char *text) {
  FILE *f = fopen(path, "w");
  if (!f)
    return 0;
  fputs(text, f);
  return fclose(f) == 0;
}

static void OnSave(const void *buffer, int32_t size, void *userData) {
  (void)buffer;
  (void)size;
  (void)userData;
  ++Saves;
  if (strcmp(Mode, "exit") == 0)
    exit(0);
  else if (strcmp(Mode, "kivofree") == 0)
    Free();
  else if (strcmp(Mode, "designerfree") == 0)
    DesignerFree();
  else if (strcmp(Mode, "designercreate") == 0)
    DesignerCreate(NULL, NULL, NULL);
  else if (strcmp(Mode, "designershow") == 0)
    DesignerShow();
  else if (strcmp(Mode, "designerload") == 0)
    DesignerLoad(Project, (int32_t)ProjectSize);
}

int main(int argc, char **argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: kivo_reentrant_host exit|kivofree|designerfree|designercreate|designershow|designerload "
                    "LIBRARY PROJECT\n");
    return 2;
  }
  Mode = argv[1];
  const int frees = strcmp(Mode, "kivofree") == 0 || strcmp(Mode, "designerfree") == 0;
  void *library = dlopen(argv[2], RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    fprintf(stderr, "kivo_reentrant_host: %s\n", dlerror());
    return 2;
  }
  Create = (void (*)(void *))Symbol(library, "KivoCreate");
  Free = (void (*)(void))Symbol(library, "KivoFree");
  DesignerCreate = (void (*)(void *, TSaveProc, TSaveProc))Symbol(library, "DesignerCreate");
  DesignerLoad = (void (*)(const void *, int32_t))Symbol(library, "DesignerLoad");
  DesignerShow = (void (*)(void))Symbol(library, "DesignerShow");
  DesignerSave = (uint8_t(*)(void **, int32_t *))Symbol(library, "DesignerSave");
  DesignerFree = (void (*)(void))Symbol(library, "DesignerFree");

  FILE *file = fopen(argv[3], "rb");
  if (!file) {
    fprintf(stderr, "kivo_reentrant_host: cannot read %s\n", argv[3]);
    return 2;
  }
  ProjectSize = fread(Project, 1, sizeof Project, file);
  fclose(file);

  if (!mkdtemp(Folder)) {
    perror("kivo_reentrant_host: mkdtemp");
    return 2;
  }
  snprintf(ConfigDir, sizeof ConfigDir, "%s/config", Folder);
  mkdir(ConfigDir, 0700);
  snprintf(ConfigDir, sizeof ConfigDir, "%s/config/kivo", Folder);
  mkdir(ConfigDir, 0700);
  snprintf(ConfigFile, sizeof ConfigFile, "%s/kivo.ini", ConfigDir);
  snprintf(KeysFile, sizeof KeysFile, "%s/keys", Folder);
  /* Registered before the library registers its own handlers, so it runs after them,
   * also when the procedure calls exit. */
  atexit(RemoveFolder);
  if (!WriteFile(ConfigFile, "[ShortCuts]\nKivo@New Report Page=16466\n") ||
      !WriteFile(KeysFile, frees ? "wait Kivo\nkey Ctrl+R\nkey Ctrl+S\n" : "wait Kivo\nkey Ctrl+R\nkey Ctrl+S\nkey Alt+X\n")) {
    fprintf(stderr, "kivo_reentrant_host: cannot write into %s\n", Folder);
    return 2;
  }
  char configHome[256];
  snprintf(configHome, sizeof configHome, "%s/config", Folder);
  setenv("XDG_CONFIG_HOME", configHome, 1);
  setenv("KIVO_KEY_SCRIPT", KeysFile, 1);

  Create(NULL);
  DesignerCreate(NULL, OnSave, NULL);
  DesignerLoad(Project, (int32_t)ProjectSize);
  DesignerShow();

  int ok = Check(Saves == 1, "the save procedure was not called once");
  void *buffer = (void *)1;
  int32_t size = 5;
  const uint8_t changed = DesignerSave(&buffer, &size);
  if (frees) {
    /* Nothing is left to save, and the library starts again from nothing. */
    ok &= Check(changed == 0 && buffer == (void *)1 && size == 5, "DesignerSave found a designer after it was freed");
    Create(NULL);
    DesignerCreate(NULL, NULL, NULL);
    DesignerFree();
  } else {
    /* The same designer, with the edit made before the save. */
    ok &= Check(changed == 1 && buffer != NULL && size > 0, "DesignerSave lost the designer or its edit");
  }
  DesignerFree();
  Free();
  return ok ? 0 : 1;
}
