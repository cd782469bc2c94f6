/* A host in plain C that keeps the library loaded and opens the designer again and again,
 * as a host that offers the designer from a menu does: inside one KivoCreate ... KivoFree,
 * CYCLES times DesignerCreate, DesignerLoad of PROJECT, DesignerShow (closed by the key
 * script in KIVO_KEY_SCRIPT), DesignerSave and DesignerFree. Prints the resident size after
 * the tenth cycle and after the last, and exits with 1 when it grew by more than LIMIT_KB
 * in between: what a cycle leaves behind adds up there.
 *
 *   kivo_soak_host LIBRARY PROJECT CYCLES LIMIT_KB */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static void *Symbol(void *library, const char *name) {
  void *p = dlsym(library, name);
  if (!p) {
    fprintf(stderr, "kivo_soak_host: %s is missing\n", name);
    exit(2);
  }
  return p;
}

static long long ResidentKB(void) {
  long long size = 0, resident = 0;
  FILE *f = fopen("/proc/self/statm", "r");
  if (f) {
    if (fscanf(f, "%lld %lld", &size, &resident) != 2)
      resident = 0;
    fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int main(int argc, char **argv) {
  if (argc != 5 || atoi(argv[3]) < 11) {
    fprintf(stderr, "usage: kivo_soak_host LIBRARY PROJECT CYCLES(>10) LIMIT_KB\n");
    return 2;
  }
  const int cycles = atoi(argv[3]);
  const long long limit = atoll(argv[4]);
  void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    fprintf(stderr, "kivo_soak_host: %s\n", dlerror());
    return 2;
  }
  void (*create)(void *) = (void (*)(void *))Symbol(library, "KivoCreate");
  void (*freeEnvironment)(void) = (void (*)(void))Symbol(library, "KivoFree");
  void (*designerCreate)(void *, void *, void *) = (void (*)(void *, void *, void *))Symbol(library, "DesignerCreate");
  void (*designerLoad)(const void *, int32_t) = (void (*)(const void *, int32_t))Symbol(library, "DesignerLoad");
  void (*designerShow)(void) = (void (*)(void))Symbol(library, "DesignerShow");
  uint8_t (*designerSave)(void **, int32_t *) = (uint8_t (*)(void **, int32_t *))Symbol(library, "DesignerSave");
  void (*designerFree)(void) = (void (*)(void))Symbol(library, "DesignerFree");

  FILE *file = fopen(argv[2], "rb");
  if (!file) {
    fprintf(stderr, "kivo_soak_host: cannot read %s\n", argv[2]);
    return 2;
  }
  fseek(file, 0, SEEK_END);
  const long size = ftell(file);
  fseek(file, 0, SEEK_SET);
  char *project = size > 0 ? malloc((size_t)size) : NULL;
  if (!project || fread(project, 1, (size_t)size, file) != (size_t)size) {
    fprintf(stderr, "kivo_soak_host: cannot read %s\n", argv[2]);
    return 2;
  }
  fclose(file);

  long long at10 = 0, first = 0;
  create(NULL);
  for (int i = 1; i <= cycles; ++i) {
    void *saved = NULL;
    int32_t savedSize = 0;
    designerCreate(NULL, NULL, NULL);
    designerLoad(project, (int32_t)size);
    designerShow();
    designerSave(&saved, &savedSize);
    designerFree();
    if (i == 1)
      first = ResidentKB();
    if (i == 10)
      at10 = ResidentKB();
  }
  const long long atEnd = ResidentKB();
  freeEnvironment();
  free(project);

  printf("resident after cycle 1: %.1f MB\n", first / 1024.0);
  printf("resident after cycle 10: %.1f MB\n", at10 / 1024.0);
  printf("resident after cycle %d: %.1f MB\n", cycles, atEnd / 1024.0);
  printf("growth from cycle 10 to %d: %+lld KB (%+.1f KB a cycle; limit %lld KB)\n", cycles, atEnd - at10,
         (double)(atEnd - at10) / (cycles - 10), limit);
  return atEnd - at10 > limit ? 1 : 0;
}
