// Linked with one rules library and nothing else, so that its shared libraries can be read off.
int main() { return 0; }
