#include <cstdio>

int main() { std::puts("eightlanes"); return 0; }
