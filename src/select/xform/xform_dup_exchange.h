// The duplicate commands' exchange of a pattern solid's values with its dialog, offered to the
// Edit Object palette's duplicate page (installed at start-up).
#pragma once

class DuplicateExchange;

DuplicateExchange& Xform_DuplicateExchange();
