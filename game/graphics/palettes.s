| The palettes: the current colours (the game's own until the first palette load; the loader posts an
| upload request at start-up, so they show from the first vertical blank), the fade target, and 32
| blacks that nothing writes. Colour 16 is white; colours 17-31 repeat colours 1-15.
	at	0x47b38
g_palette:
	.word	0x000, 0xe00, 0x0c0, 0x00e, 0x00a, 0xa40, 0x0a0, 0xccc	| colours 0-7
	.word	0xaaa, 0x444, 0x0ee, 0x0aa, 0xe0e, 0xa0a, 0xaa0, 0x000	| colours 8-15
	.word	0xeee, 0xe00, 0x0c0, 0x00e, 0x00a, 0xa40, 0x0a0, 0xccc	| colours 16-23
	.word	0xaaa, 0x444, 0x0ee, 0x0aa, 0xe0e, 0xa0a, 0xaa0, 0x000	| colours 24-31
g_palette_target:
	.space	64
g_palette_black:
	.space	64
