#include "Cli.h"

namespace velda::cli {

void registerDeclarationCommands(Commands&) {}

} // namespace velda::cli
