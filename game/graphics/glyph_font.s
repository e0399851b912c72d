| The glyph font of script text: no font (a negative first glyph frame) until FONT sets one.
	at	0x47c50
g_glyph_font:
	.word	-1			| first glyph frame
	.byte	0, 0			| advance, and a byte nothing writes
	.byte	0, 0			| line step, and a byte nothing writes
	.word	0			| glyph count
	.word	0			| first code
