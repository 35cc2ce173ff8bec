#include "desktop/workspace.h"

namespace manovo2 {

std::optional<std::uint32_t> WorkspaceToMoveTo(std::optional<std::uint32_t> windowWorkspace,
                                               std::optional<std::uint32_t> currentWorkspace) {
  if (!windowWorkspace || !currentWorkspace) return std::nullopt;
  if (*windowWorkspace == kOnAllWorkspaces || *windowWorkspace == *currentWorkspace) return std::nullopt;
  return currentWorkspace;
}

bool ShowAfreshToReachTheUser(bool workspaceMoveOffered, bool visible, bool active) {
  return !workspaceMoveOffered && visible && !active;
}

}  // namespace manovo2
