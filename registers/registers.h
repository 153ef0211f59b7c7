#pragma once

// The office registers: powers of attorney (vekalet/), fee contracts
// (sozlesme/), self-employment receipts (smm/), promissory notes (senet/),
// the law library (kutuphane/) and the address book (adres/). Each folder
// holds its table descriptions, cards and lists; the main window opens
// them through shell/screens.cpp.
