#pragma once

// The administration tool `tavrin`: its main window, data module, company,
// user and password screens and the permission editor. Nothing here is
// linked into the office client.
