| The palette upload request: the vertical-blank tick loads g_palette into the colour registers at the
| next vertical blank. The palette-frame load ends by falling into it.
	at	0x44db8
R_044db8:
	move.b	#0xff,g_palette_fade.l
	rts
