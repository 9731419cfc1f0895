// The routes the get-next-event function takes through the interface's windows: the pointer
// over a program window tracks its tips, and Tab in a drawing window moves through the
// value-entry bar's fields. Start-up installs them (EventPump_InstallWindowRoutes).
#pragma once

class WindowInputRoutes;

WindowInputRoutes& Input_WindowRoutes();
