#pragma once

#include <QString>

// The before and after pictures of the scan pane's image options: one small scene, spoilt as each option's
// "before" shows it. Written as GIF files into the folder; false when one could not be written.
bool writeScanPreviews(const QString& folder);
