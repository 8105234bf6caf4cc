#pragma once

// Whether JUCE's XML reader can be given the text of a state block without
// harm. The reader of this JUCE version has three faults on text that no
// state writer produces, only damaged or forged blocks:
//  - an ill-formed UTF-8 lead byte near the end makes it step over the bytes
//    the lead announces, the terminator among them, and read past the text;
//  - a hexadecimal character reference cut short by the end of its text
//    ("&#x4") makes it step over the end once it stops reading digits; besides
//    the end of the whole text, that is also the end of the name of an unknown
//    entity ("&<a>&#x4;"), which it reads again as XML of its own;
//  - a processing instruction ("<?...?>") inside an element, followed by text,
//    makes it loop for ever: it skips the instruction as white space, then
//    rolls back to it to read the text, and so on.
// A state writer escapes '&' only as a predefined entity or a character
// reference, so every other '&' is refused, which keeps the reader away from
// unknown entities altogether. A block that fails this check is ignored like
// any text that does not parse.
// It looks at the bytes that getXmlFromBinary would decode, and passes every
// block that getXmlFromBinary rejects itself.
bool canReadStateBlockSafely (const void* data, int sizeInBytes);
