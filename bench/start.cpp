// The start floor: a program that does nothing, linked to the C library alone.

int main() { return 0; }
