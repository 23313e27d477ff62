// The start-up benchmark's yardstick: a C++ program that prints one line,
// built with the same compiler and flags as flaron.

#include <cstdio>

int main() {
    std::puts("one line");
    return 0;
}
