/* Linked into every program and test of the sanitizer build: dlclose() keeps libraries
 * mapped. SDL unloads the X11, GL and D-Bus libraries it opened when it quits; the memory
 * they still point to from their own globals would then be reported as leaked at exit,
 * from stacks with no module to name. Kept mapped, those globals stay visible to
 * LeakSanitizer, and only memory that nothing points to is reported. */
int dlclose(void* handle) {
  (void)handle;
  return 0;
}
