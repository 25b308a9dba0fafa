#pragma once
// The windows of the issued documents, registered with the shell.
void registradocument_maint();
