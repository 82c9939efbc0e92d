// PLACEHOLDER: the art helper replaces this file.
#include <cstdio>
int main() { return 0; }
