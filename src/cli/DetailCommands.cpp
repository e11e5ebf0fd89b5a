#include "Cli.h"

namespace velda::cli {

void registerDetailCommands(Commands&) {}

} // namespace velda::cli
