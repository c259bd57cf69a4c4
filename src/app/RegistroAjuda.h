#pragma once

/// The Ajuda menu's windows: the version history (modal, all versions), remote support and
/// the about window.
void RegistrarAjuda();
