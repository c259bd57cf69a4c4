#pragma once

class IAcessoJanelas;

/// The windows' view of the process's access-control module (`DmControleAcesso2`, whichever
/// instance it points to at the moment of each question).
IAcessoJanelas& AcessoJanelasControleAcesso();
