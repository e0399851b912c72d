| The records start-up hands to intuition and exec: the game's NewScreen and NewWindow (whose Screen
| field is g_game_screen, filled by OpenScreen's answer before OpenWindow), the window, and the keyboard
| port and request.
	at	0x47968
new_screen:
	.word	0, 0				| LeftEdge, TopEdge
	.word	320, 200, 4			| Width, Height, Depth
	.byte	1, 0				| DetailPen, BlockPen
	.word	3				| ViewModes
	.word	0x000f				| Type: custom screen
	.long	0, 0, 0, 0			| Font, DefaultTitle, Gadgets, CustomBitMap
g_game_window:
	.long	0
new_window:
	.word	0, 0				| LeftEdge, TopEdge
	.word	320, 200			| Width, Height
	.byte	1, 0				| DetailPen, BlockPen
	.long	0				| IDCMPFlags
	.long	0x00011a00			| Flags: report mouse, borderless, activate, right-button trap
	.long	0, 0, 0				| FirstGadget, CheckMark, Title
g_game_screen:
	.long	0				| Screen
new_window_limits:
	.long	0				| BitMap
	.word	150, 50, 320, 200		| MinWidth, MinHeight, MaxWidth, MaxHeight
	.word	0x000f				| Type: custom screen
g_kbd_port:
	.space	32
g_kbd_request:
	.space	48
