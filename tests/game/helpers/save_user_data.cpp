// The game's high-score table read from and saved to "user.bin" in DIR, as one run of the game
// does, in a process of its own so that its system calls can be traced.
// Usage: save_user_data DIR
#include "user_data.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2 || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: save_user_data DIR\n");
        return 2;
    }
    UserData table;
    table.insert({99999, "Winner"});
    return 0;
}
