// Writes preferences as fast as it can until killed: the crash-safety test
// kills it at random moments and checks that the file always reads back.
// Resumes from the stored counter so successive runs keep counting up.
#include <cstdio>
#include <string>

#include "tests/platform/prefs_payload.h"

#include "engine/platform/preference_store.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: prefs_writer FOLDER\n");
        return 2;
    }
    eng::PreferenceStore store;
    store.Open(argv[1]);
    for (int counter = store.GetInt("counter", 0);; ++counter) {
        store.SetInt("counter", counter + 1);
        // A long value makes every write span many blocks, so a write that
        // is not atomic would be caught torn.
        store.SetString("payload", pip_test::PrefsPayload(counter + 1));
    }
}
