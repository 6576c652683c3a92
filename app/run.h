#pragma once
// The whole program behind main(), in a library so a phone build only wraps it.
namespace pip {
int RunPipDash(int argc, char** argv);
}
