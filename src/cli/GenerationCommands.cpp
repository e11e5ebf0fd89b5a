#include "Cli.h"

namespace velda::cli {

void registerGenerationCommands(Commands&) {}

} // namespace velda::cli
