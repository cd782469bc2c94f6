/*
 * A minimal host for the Kivo designer, in plain C.
 *
 *     kivo-host-c [--no-show] PROJECT.kvp
 *
 * Opens PROJECT.kvp in the designer and writes it back each time the user saves while the
 * window is open: the Save button or File > Save (Ctrl+S), and Save in the question the
 * designer asks when its window closes with unsaved changes (Save, Discard or Cancel).
 * --no-show skips the window, for scripted runs: the project is loaded and handed back.
 *
 * This program links libkivo.so. A host may instead dlopen() it by absolute path and
 * look the seven functions up with dlsym(); see apps/kivo-designer for that.
 */
#include <kivo/kivo.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* What the save procedures need: the host data pointer given to DesignerCreate comes
 * back to them unchanged. */
struct host_state {
  const char *path;
  int saves; /* how many saves from the designer reached the disk */
};

/* Writes size bytes to path through a temporary file renamed over it, so a failed write
 * never leaves half a project behind. Returns 0 on success. */
static int write_file(const char *path, const void *buffer, int32_t size) {
  size_t len = strlen(path);
  char *tmp = malloc(len + 5);
  FILE *f;
  int ok;
  if (!tmp)
    return -1;
  memcpy(tmp, path, len);
  memcpy(tmp + len, ".tmp", 5);
  f = fopen(tmp, "wb");
  ok = f && fwrite(buffer, 1, (size_t)size, f) == (size_t)size;
  if (f && fclose(f) != 0)
    ok = 0;
  if (ok)
    ok = rename(tmp, path) == 0;
  if (!ok)
    remove(tmp);
  free(tmp);
  return ok ? 0 : -1;
}

/* Reads a whole file into memory; the caller frees it. NULL when it cannot. */
static void *read_file(const char *path, int32_t *size) {
  FILE *f = fopen(path, "rb");
  void *buffer = NULL;
  long n;
  if (!f)
    return NULL;
  if (fseek(f, 0, SEEK_END) == 0 && (n = ftell(f)) >= 0 && n <= 0x7fffffffL && fseek(f, 0, SEEK_SET) == 0) {
    buffer = malloc(n > 0 ? (size_t)n : 1);
    if (buffer && fread(buffer, 1, (size_t)n, f) != (size_t)n) {
      free(buffer);
      buffer = NULL;
    }
    *size = (int32_t)n;
  }
  fclose(f);
  return buffer;
}

/* The designer's Save command, and the Save answer of its close question. The buffer is
 * the library's and valid only during this call: write (or copy) it now. The designer
 * counts the project as saved once this returns, so a host that cannot store it must
 * tell the user now; this example only says so on standard error. */
static void on_save(const void *buffer, int32_t size, void *user_data) {
  struct host_state *state = user_data;
  if (write_file(state->path, buffer, size) != 0) {
    fprintf(stderr, "kivo-host-c: cannot write %s\n", state->path);
    return;
  }
  state->saves++;
}

int main(int argc, char **argv) {
  struct host_state state = {NULL, 0};
  int show = 1;
  int argi = 1;
  void *project;
  int32_t size = 0;
  void *saved = NULL;
  int32_t saved_size = 0;

  if (argi < argc && strcmp(argv[argi], "--no-show") == 0) {
    show = 0;
    argi++;
  }
  if (argi + 1 != argc) {
    fprintf(stderr, "usage: kivo-host-c [--no-show] PROJECT.kvp\n");
    return 1;
  }
  state.path = argv[argi];
  project = read_file(state.path, &size);
  if (!project) {
    fprintf(stderr, "kivo-host-c: cannot read %s\n", state.path);
    return 1;
  }

  /* The environment: once per process run (or per stretch of designing). This host has
   * no Qt application object, so the library makes one for itself. */
  KivoCreate(NULL);

  /* A designer instance. Passing NULL for the Save As procedure means the designer
   * offers no Save As command; Save writes back to the same file. */
  DesignerCreate(&state, on_save, NULL);

  /* Hand the project in. The library only reads the buffer during the call, so it can
   * be freed straight away. */
  DesignerLoad(project, size);
  free(project);

  /* Shows the window and returns when the user closes it. Whatever the user saved has
   * reached on_save by then; changes not saved were discarded by the user's own answer
   * to the close question. */
  if (show) {
    DesignerShow();
    printf("kivo-host-c: saved %d time(s) to %s while the window was open\n", state.saves, state.path);
  }

  /* DesignerSave tells whether the project changed since DesignerLoad (the bytes belong to
   * the library until the next DesignerSave or DesignerFree). A host that gives a save
   * procedure does not write these bytes back: they would undo a Discard. */
  if (DesignerSave(&saved, &saved_size))
    printf("kivo-host-c: project changed since it was loaded (%ld bytes now)\n", (long)saved_size);
  else
    printf("kivo-host-c: project unchanged\n");

  /* Free in reverse order. KivoFree alone would also free the designer. */
  DesignerFree();
  KivoFree();
  return 0;
}
