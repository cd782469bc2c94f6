/* A host that ends the ways careless hosts do, to show that the process still exits
 * cleanly:
 *
 *   kivo_exit_host MODE LIBRARY PROJECT
 *
 *   return    frees the designer, returns from main without KivoFree
 *   exit      frees the designer, calls exit() without KivoFree
 *   designer  returns from main with the designer and the environment still there
 *   atexit    calls KivoFree from its own atexit handler, registered before KivoCreate
 *   shown     shows the designer (a key script closes it), then returns without KivoFree
 *
 * The exit status is 0 when the process ended by itself, as a crash at exit gives a
 * signal. */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void (*Free)(void);
static void FreeAtExit(void) { Free(); }

static void *Symbol(void *library, const char *name) {
  void *p = dlsym(library, name);
  if (!p) {
    fprintf(stderr, "kivo_exit_host: %s is missing\n", name);
    exit(2);
  }
  return p;
}

int main(int argc, char **argv) {
  static char project[4 << 20];
  if (argc != 4) {
    fprintf(stderr, "usage: kivo_exit_host return|exit|designer|atexit|shown LIBRARY PROJECT\n");
    return 2;
  }
  const char *mode = argv[1];
  void *library = dlopen(argv[2], RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    fprintf(stderr, "kivo_exit_host: %s\n", dlerror());
    return 2;
  }
  void (*create)(void *) = (void (*)(void *))Symbol(library, "KivoCreate");
  Free = (void (*)(void))Symbol(library, "KivoFree");
  void (*designerCreate)(void *, void *, void *) = (void (*)(void *, void *, void *))Symbol(library, "DesignerCreate");
  void (*designerLoad)(const void *, int32_t) = (void (*)(const void *, int32_t))Symbol(library, "DesignerLoad");
  void (*designerShow)(void) = (void (*)(void))Symbol(library, "DesignerShow");
  void (*designerFree)(void) = (void (*)(void))Symbol(library, "DesignerFree");

  FILE *file = fopen(argv[3], "rb");
  if (!file) {
    fprintf(stderr, "kivo_exit_host: cannot read %s\n", argv[3]);
    return 2;
  }
  const size_t size = fread(project, 1, sizeof project, file);
  fclose(file);

  if (strcmp(mode, "atexit") == 0)
    atexit(FreeAtExit);
  create(NULL);
  designerCreate(NULL, NULL, NULL);
  designerLoad(project, (int32_t)size);
  if (strcmp(mode, "shown") == 0)
    designerShow();
  if (strcmp(mode, "return") == 0 || strcmp(mode, "exit") == 0)
    designerFree();
  if (strcmp(mode, "exit") == 0)
    exit(0);
  return 0;
}
