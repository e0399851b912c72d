| The loader reads a file's 6-byte header here and the main file's 16-byte partition header right after
| it. The memory is shared with the word file statements and the search results, so the headers last only
| until the next such use.
	at	0x47ff8
g_header_buffer:
	.space	22
