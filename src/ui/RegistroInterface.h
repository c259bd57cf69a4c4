#pragma once

/// What the window framework installs for the whole program: the plain quick-search window
/// for search modules that name no other. Called once by start-up.
void RegistrarInterface();
