| Start-up and shutdown: the program's first instruction, the opening of the libraries, the keyboard
| device, the game's screen and window, the display buffers, the chip block and the heap, and the way
| back out through the stack pointer the entry code saved.
|
| Every operating-system call has one shape: push A6, load A6 with the library base (exec's from the
| long at $000004), JSR to the base minus the call's offset, pop A6.

| $40008: the first instruction of the image, where the machine starts; it branches to the entry code at
| $41EE0 and never returns.
	at	0x40008
R_040008:
	bra.w	0x41ee0

	at	0x4000c
| Statement $04 (NOP) lands here through the statement table and returns into the statement loop.
R_04000c:
	rts

| The whole start-up, from the libraries to the sound set-up. Returns with no register result and no
| register kept; a library that does not open ends the program through g_exit_sp.
	at	0x40010
R_040010:
	move.b	#1,g_platform_flag.l
	lea	dos_name.l,a1
	moveq	#0,d0
	move.l	a6,-(a7)
	movea.l	4,a6
	jsr	-408(a6)			| OldOpenLibrary
	movea.l	(a7)+,a6
	move.l	d0,g_dos_base.l
	beq.w	9f
	lea	graphics_name.l,a1
	moveq	#0,d0
	move.l	a6,-(a7)
	movea.l	4,a6
	jsr	-408(a6)			| OldOpenLibrary
	movea.l	(a7)+,a6
	move.l	d0,g_gfx_base.l
	beq.w	9f
	lea	intuition_name.l,a1
	moveq	#0,d0
	move.l	a6,-(a7)
	movea.l	4,a6
	jsr	-408(a6)			| OldOpenLibrary
	movea.l	(a7)+,a6
	move.l	d0,g_intuition_base.l
	beq.w	9f
	bsr.w	R_040384			| the keyboard port, request and device

| The start-up screen: its ViewPort and RastPort serve until the game's own screen exists.
	movea.l	g_intuition_base.l,a0
	move.l	0x38(a0),g_wb_screen.l		| the active screen
	move.b	#1,g_pal_flag.l
	movea.l	g_wb_screen.l,a0
	lea	44(a0),a1
	move.l	a1,g_viewport.l
	move.l	a1,g_wb_viewport.l
	lea	84(a0),a1
	move.l	a1,g_rastport.l
	bsr.w	R_04082c			| the start-up screen cleared to colour 0
	movea.l	g_wb_screen.l,a0

| Buffer A: five planes of 8,000 bytes back to back in the start-up screen's bitmap memory.
	move.l	192(a0),d0			| its Planes[0]
	lea	g_planes_a.l,a1
	moveq	#4,d1
1:	move.l	d0,(a1)+
	addi.l	#8000,d0
	dbra	d1,1b

| The chip block: blank pointer sprite, copper list, mask and mirror scratch.
	move.l	#8288,d0
	move.l	#0x10002,d1			| MEMF_CHIP, MEMF_CLEAR
	move.l	a6,-(a7)
	movea.l	4,a6
	jsr	-198(a6)			| AllocMem
	movea.l	(a7)+,a6
	move.l	d0,g_chip_block.l
	movea.l	d0,a0
	clr.l	(a0)+				| the pointer sprite's first 16 bytes
	clr.l	(a0)+
	clr.l	(a0)+
	clr.l	(a0)+
	move.l	d0,d1
	addi.l	#0x20,d1
	move.l	d1,g_copper_list.l
	move.l	d0,d1
	addi.l	#0x120,d1
	move.l	d1,g_mask_buffer.l
	addi.l	#0x8f0,d0
	move.l	d0,g_mirror_buffer.l

| The start-up screen moves 20 lines down; the game's screen and window open.
	movea.l	g_wb_screen.l,a0
	moveq	#0,d0
	moveq	#20,d1
	move.l	a6,-(a7)
	movea.l	g_intuition_base.l,a6
	jsr	-162(a6)			| MoveScreen
	movea.l	(a7)+,a6
	bsr.w	R_040568

| B is shown first, A drawn first.
	move.l	#g_planes_b,g_initial_front.l
	move.l	#g_planes_a,g_initial_back.l
	move.l	g_initial_front.l,g_front_planes.l

| The heap: the largest chip block less 6,000 bytes. Too little is only told, never fatal.
	move.l	#0x20002,d1			| MEMF_CHIP, MEMF_LARGEST
	move.l	a6,-(a7)
	movea.l	4,a6
	jsr	-216(a6)			| AvailMem
	movea.l	(a7)+,a6
	subi.l	#6000,d0
	move.l	d0,g_heap_size.l
	cmpi.l	#302000,d0
	bge.b	2f
	moveq	#0,d0
	moveq	#0,d1
	jsr	0x4126c				| console cursor to column 0, row 0
	lea	no_memory_text.l,a0
	jsr	0x4125e				| console print
	moveq	#0,d0
	moveq	#1,d1
	jsr	0x4126c
	lea	reboot_text.l,a0
	jsr	0x4125e
	jsr	R_041144.l			| wait for a key and its release
2:	move.l	g_heap_size.l,d0
	move.l	#0x30002,d1			| MEMF_CHIP, MEMF_CLEAR, MEMF_LARGEST
	move.l	a6,-(a7)
	movea.l	4,a6
	jsr	-198(a6)			| AllocMem
	movea.l	(a7)+,a6
	move.l	d0,g_heap_base.l
	move.l	d0,g_sound_area.l
	move.l	d0,d1
	add.l	g_heap_size.l,d1
	move.l	d1,g_heap_end.l
	addi.l	#2002,d0			| past the sound area
	move.l	d0,g_heap_start.l

| The graphics and sound set-up.
	bsr.w	R_040682			| the game's copper list, built and started
	bsr.w	R_040564
	bsr.w	R_0409fe			| the vertical-blank handler installed
	bsr.w	R_040906			| the waves and the audio handler
	rts

| A library that does not open: no screen or graphics exist to tell it on, so the program ends at once
| through the saved stack pointer, with D0 = 0.
9:	movea.l	g_exit_sp.l,a7
	rts

	at	0x40302
openlib_error_text:
	.asciz	"erreur openlib"
no_memory_text:
	.asciz	"Not enough memory.Please disconnect"
reboot_text:
	.asciz	"the external drive and reboot."
dos_name:
	.asciz	"dos.library"
graphics_name:
	.asciz	"graphics.library"
intuition_name:
	.asciz	"intuition.library"

| The keyboard: a port for the requests, the read-matrix request, keyboard.device opened. A device that
| does not open ends the program through g_exit_sp. Shutdown follows in the same stretch of code.
	at	0x40384
R_040384:
	suba.l	a1,a1
	move.l	a6,-(a7)
	movea.l	4,a6
	jsr	-294(a6)			| FindTask(0)
	movea.l	(a7)+,a6
	lea	g_kbd_port.l,a1
	move.l	d0,16(a1)			| mp_SigTask
	move.l	a6,-(a7)
	movea.l	4,a6
	jsr	-354(a6)			| AddPort
	movea.l	(a7)+,a6
	lea	g_kbd_request.l,a1
	move.l	#g_kbd_port,14(a1)		| mn_ReplyPort
	move.w	#10,28(a1)			| io_Command: KBD_READMATRIX
	move.l	#13,36(a1)			| io_Length
	move.l	#g_kbd_matrix,40(a1)		| io_Data
	lea	.Lkeyboard_name.l,a0
	moveq	#0,d0				| unit
	moveq	#0,d1				| flags
	move.l	a6,-(a7)
	movea.l	4,a6
	jsr	-444(a6)			| OpenDevice
	movea.l	(a7)+,a6
	tst.l	d0
	bne.b	1f
	rts
1:	movea.l	g_exit_sp.l,a7
	rts

	.org	0x40421
.Lkeyboard_name:			| inside the stretch: no label of its own
	.asciz	"keyboard.device"

| game_shutdown: everything start-up took, given back in reverse; the program ends by returning through
| the stack pointer the entry code saved, to the machine's own exit.
	.org	0x40442
E_040442:			| game_shutdown
	bsr.w	R_0409ac			| sound stopped, level-4 vector restored
	bsr.w	R_040a56			| level-3 vector restored
	bsr.w	R_040566
	bsr.w	R_0407fa			| the game's window and screen closed
	movea.l	g_wb_viewport.l,a0
	moveq	#0,d0
	moveq	#0,d1
	moveq	#0,d2
	moveq	#0,d3
	move.l	a6,-(a7)
	movea.l	g_gfx_base.l,a6
	jsr	-288(a6)			| SetRGB4: the start-up screen's colour 0 black
	movea.l	(a7)+,a6
	movea.l	g_wb_screen.l,a0
	moveq	#0,d0
	moveq	#-20,d1
	move.l	a6,-(a7)
	movea.l	g_intuition_base.l,a6
	jsr	-162(a6)			| MoveScreen back up
	movea.l	(a7)+,a6
	movea.l	g_heap_base.l,a1
	move.l	g_heap_size.l,d0
	move.l	a6,-(a7)
	movea.l	4,a6
	jsr	-210(a6)			| FreeMem: the heap
	movea.l	(a7)+,a6
	movea.l	g_chip_block.l,a1
	move.l	#8288,d0
	move.l	a6,-(a7)
	movea.l	4,a6
	jsr	-210(a6)			| FreeMem: the chip block
	movea.l	(a7)+,a6
	bsr.w	R_04054c
	movea.l	g_dos_base.l,a1
	move.l	a6,-(a7)
	movea.l	4,a6
	jsr	-414(a6)			| CloseLibrary
	movea.l	(a7)+,a6
	movea.l	g_gfx_base.l,a1
	move.l	a6,-(a7)
	movea.l	4,a6
	jsr	-414(a6)
	movea.l	(a7)+,a6
	movea.l	g_intuition_base.l,a1
	move.l	a6,-(a7)
	movea.l	4,a6
	jsr	-414(a6)
	movea.l	(a7)+,a6
	moveq	#0,d1
	moveq	#0,d0
	movea.l	g_exit_sp.l,a7
	rts

| The keyboard request's device closed.
	at	0x4054c
R_04054c:
	move.l	a6,-(a7)
	movea.l	4,a6
	lea	g_kbd_request.l,a1
	jsr	-450(a6)			| CloseDevice
	movea.l	(a7)+,a6
	rts

| Start-up's and shutdown's empty steps.
	at	0x40564
R_040564:
	rts
	at	0x40566
R_040566:
	rts

	at	0x40568
| The game's screen and window: opened on the NewScreen and NewWindow records, cleared, moved 20 lines
| down, given the blank pointer; buffer B takes the game screen's four planes, and a new chip plane
| becomes buffer A's fourth. Registers not kept.
R_040568:
	lea	new_screen.l,a0
	move.l	a6,-(a7)
	movea.l	g_intuition_base.l,a6
	jsr	-198(a6)			| OpenScreen
	movea.l	(a7)+,a6
	move.l	d0,g_game_screen.l		| also the NewWindow record's Screen field
	movea.l	d0,a0
	lea	84(a0),a1
	move.l	a1,g_rastport.l
	lea	44(a0),a1
	move.l	a1,g_viewport.l
	lea	new_window.l,a0
	move.l	a6,-(a7)
	movea.l	g_intuition_base.l,a6
	jsr	-204(a6)			| OpenWindow
	movea.l	(a7)+,a6
	move.l	d0,g_game_window.l
	bsr.w	R_04082c			| the game screen cleared to colour 0
	movea.l	g_game_screen.l,a0
	moveq	#0,d0
	moveq	#20,d1
	move.l	a6,-(a7)
	movea.l	g_intuition_base.l,a6
	jsr	-162(a6)			| MoveScreen
	movea.l	(a7)+,a6
	movea.l	g_game_window.l,a0
	movea.l	g_chip_block.l,a1
	moveq	#1,d0				| height
	moveq	#1,d1				| width
	moveq	#0,d2
	moveq	#0,d3
	move.l	a6,-(a7)
	movea.l	g_intuition_base.l,a6
	jsr	-270(a6)			| SetPointer: the blank sprite
	movea.l	(a7)+,a6
	movea.l	g_game_screen.l,a0
	lea	g_planes_b.l,a1
	move.l	192(a0),(a1)+			| Planes[0] to Planes[3]
	move.l	196(a0),(a1)+
	move.l	200(a0),(a1)+
	move.l	204(a0),(a1)+
	move.l	#8000,d0
	move.l	#0x10002,d1			| MEMF_CHIP, MEMF_CLEAR
	move.l	a6,-(a7)
	movea.l	4,a6
	jsr	-198(a6)			| AllocMem: a plane of its own for buffer A
	movea.l	(a7)+,a6
	lea	g_planes_a.l,a0
	lea	g_planes_b.l,a1
	move.l	16(a0),16(a1)			| B's plane 4 := A's plane 4
	move.l	12(a0),16(a0)			| A's plane 4 := A's plane 3
	move.l	d0,12(a0)			| A's plane 3 := the new plane
	rts
	at	0x40682
