// Entry of the layer link checks: each check links every object of one layer with the layers
// below it only, so a call that runs upward fails the link. The checks are built, never run.
int main() { return 0; }
