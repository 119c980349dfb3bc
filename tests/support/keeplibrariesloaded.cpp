// Linked into the windowed programs of the sanitizer build only. Mesa unloads
// its driver when the display closes; the caches the driver's globals still
// point to would then show as leaks of an unknown module in the leak check at
// exit. Keeping every library loaded to the end lets that check see them.
extern "C" int dlclose(void *)
{
  return 0;
}
