#include "Cli.h"

namespace velda::cli {

void registerImportCommands(Commands&) {}

} // namespace velda::cli
